// The texts of the remote data module's gallery package. The wizard uses the
// first three; the host's gallery may show the others.
#pragma once

#include "platform/rtl/system.h"

namespace comentconst {

using rtl::String;

inline const String sRemoteDataModuleWizardCaption = u"远程数据模块向导";
inline const String sRemoteDataModuleWizardName = u"远程数据模块";
inline const String sRemoteDataModuleWizardDescription =
    u"使用远程数据模块向导在一个多层数据库应用程序中创建应用程序服务器。";
inline const String sMultiTier = u"多层";
inline const String sRemoteDataModule = u"远程数据模块";
inline const String sRemoteDataModuleDescription =
    u"使用远程数据模块向导来创建一个数据模块，它可以作为双接口自动化服务器远程访问。远程数据模块驻留在客户端和多层数据"
    u"库环"
    u"境中的服务器之间的应用程序服务器。";
inline const String sTransactionalObject = u"事务对象";
inline const String sTransactionalObjectDescription =
    u"创建一个 在 COM+/MTS 下运行的服务器对象。事务对象用于分布式应用程序中， 使用资源管理、事务支持或安全的 COM /MTS "
    u"所提供的特殊服务。";
inline const String sTransactionalDataModule = u"事务数据模块";
inline const String sTransactionalDataModuleDescription =
    u"创建利用 COM /MTS 提供的分布式应用程序的特殊服务的应用程序服务器。";

}  // namespace comentconst
